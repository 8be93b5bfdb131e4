#!/usr/bin/env python3
"""Writes the skin option classes and both option roots from SkinOptions.table.

    generate_options.py --list TABLE         prints the generated file names as a CMake list
    generate_options.py --out DIR TABLE      writes the sources into DIR

A file whose text did not change is left untouched, so a table edit rebuilds only what it changed.
"""

import argparse
import os
import re
import sys

HEADER_NOTE = ("// Generated from skin/options/SkinOptions.table by generate_options.py;"
               " do not edit.\n")
INCLUDE_DIR = "skin/options"
SECTIONS = ("skin", "photo", "alias")


class TableError(Exception):
    pass


class Property:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind  # "color", "string", "bool" or "gradient"

    @property
    def cpp_type(self):
        return {"color": "QColor", "string": "QString", "bool": "bool",
                "gradient": "QLinearGradient"}[self.kind]

    @property
    def param_type(self):
        return "bool" if self.kind == "bool" else "const %s&" % self.cpp_type

    @property
    def setter(self):
        return "set" + self.name[0].upper() + self.name[1:]

    @property
    def member(self):
        return "m_" + self.name


class OptionClass:
    def __init__(self, name, section, base, own, inherited, line):
        self.name = name
        self.section = section
        self.base = base
        self.own = own              # [(Property, default text)]
        self.inherited = inherited  # [(name, default text)]
        self.line = line

    @property
    def class_name(self):
        return ("KSkinOption" if self.section == "skin" else "PhotoOption") + self.name

    @property
    def qualified_name(self):
        return ("skin::" if self.section == "skin" else "") + self.class_name


def value_kind(text, where):
    if re.fullmatch(r"\d+,\d+,\d+(,\d+)?", text):
        return "color"
    if text == '""':
        return "string"
    if text in ("true", "false"):
        return "bool"
    if re.fullmatch(r"gradient\[[^\]]*\]", text):
        return "gradient"
    raise TableError("%s: unknown default %r" % (where, text))


def parse_assignments(text, where):
    pairs = []
    for token in text.split():
        name, sep, value = token.partition("=")
        if not sep or not re.fullmatch(r"[A-Za-z_]\w*", name) or not value:
            raise TableError("%s: malformed assignment %r" % (where, token))
        pairs.append((name, value))
    return pairs


def parse_table(path):
    classes, aliases, section = [], [], None
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            where = "%s:%d" % (path, number)
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            header = re.fullmatch(r"\[(\w+)\]", line)
            if header:
                section = header.group(1)
                if section not in SECTIONS:
                    raise TableError("%s: unknown section %r" % (where, section))
                continue
            if section == "alias":
                match = re.fullmatch(r"(\w+)\s*=\s*(\w+)", line)
                if not match:
                    raise TableError("%s: malformed alias" % where)
                aliases.append((match.group(1), match.group(2), where))
                continue
            if section is None:
                raise TableError("%s: line before any section" % where)
            match = re.fullmatch(r"(\w+)\s*:\s*(\w+)\s*\|([^|]*)\|(.*)", line)
            if not match:
                raise TableError("%s: malformed option line" % where)
            name, base, own_text, inherited_text = match.groups()
            own = [(Property(n, value_kind(v, where)), v)
                   for n, v in parse_assignments(own_text, where)]
            inherited = parse_assignments(inherited_text, where)
            classes.append(OptionClass(name, section, base, own, inherited, where))
    resolve(classes, aliases)
    return classes, aliases


def resolve(classes, aliases):
    """Links every class to its base and checks each default against the property it sets."""
    known = {}
    for option in classes:
        if option.name in known:
            raise TableError("%s: option %s listed twice" % (option.line, option.name))
        if option.base == "KSkinOption":
            option.base_class = None
        elif option.base in known:
            option.base_class = known[option.base]
        else:
            raise TableError("%s: base %s not defined above" % (option.line, option.base))
        inherited = {p.name: p for p in all_properties(option.base_class)}
        for prop, _ in option.own:
            if prop.name in inherited:
                raise TableError("%s: %s redeclares %s" % (option.line, option.name, prop.name))
        for name, value in option.inherited:
            if name not in inherited:
                raise TableError("%s: %s has no inherited %s" % (option.line, option.name, name))
            if value_kind(value, option.line) != inherited[name].kind:
                raise TableError("%s: wrong kind of value for %s" % (option.line, name))
        known[option.name] = option
    accessors = {}
    for option in classes:
        clash = accessors.setdefault((option.section, accessor(option.name)), option.name)
        if clash != option.name:
            raise TableError("%s: %s and %s share an accessor name"
                             % (option.line, clash, option.name))
    for alias, target, where in aliases:
        if target not in known or known[target].section != "photo" or alias in known:
            raise TableError("%s: alias %s cannot name %s" % (where, alias, target))


def all_properties(option):
    if option is None:
        return []
    return all_properties(option.base_class) + [p for p, _ in option.own]


def accessor(name):
    """The root's accessor of an option: its name with the leading capitals lowered.

    CATView becomes catView, ZqDialog zqDialog."""
    capitals = len(name) - len(name.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    if capitals > 1 and capitals < len(name) and name[capitals].islower():
        capitals -= 1
    capitals = max(capitals, 1)
    return name[:capitals].lower() + name[capitals:]


def colour_expression(text):
    parts = [int(x) for x in text.split(",")]
    if len(parts) == 3:
        parts.append(255)
    if any(x > 255 for x in parts):
        raise TableError("colour component above 255 in %r" % text)
    return "QColor(%d, %d, %d, %d)" % tuple(parts)


def value_expression(prop, text):
    if prop.kind == "color":
        return colour_expression(text)
    if prop.kind == "string":
        return "QString()"
    if prop.kind == "bool":
        return text
    return "QLinearGradient()"


def gradient_stops(text):
    body = text[len("gradient["):-1]
    stops = []
    for stop in filter(None, body.split(";")):
        position, sep, colour = stop.partition(":")
        if not sep:
            raise TableError("malformed gradient stop %r" % stop)
        stops.append((float(position), colour))
    return stops


def assignment_lines(prop, text):
    lines = ["    %s = %s;" % (prop.member, value_expression(prop, text))]
    if prop.kind == "gradient":
        for position, colour in gradient_stops(text):
            lines.append("    %s.setColorAt(%s, %s);"
                         % (prop.member, repr(position), colour_expression(colour)))
    return lines


def include_of(class_name):
    return '#include "%s/%s.h"' % (INCLUDE_DIR, class_name)


def qt_includes(props):
    kinds = {p.kind for p in props}
    includes = []
    if "color" in kinds or "gradient" in kinds:
        includes.append("#include <QColor>")
    if "gradient" in kinds:
        includes.append("#include <QLinearGradient>")
    if "string" in kinds:
        includes.append("#include <QString>")
    return includes


def base_name(option):
    if option.base_class is None:
        return "skin::KSkinOption", "KSkinOption"
    return option.base_class.qualified_name, option.base_class.class_name


def option_header(option):
    qualified_base, base_file = base_name(option)
    props = [p for p, _ in option.own]
    out = [HEADER_NOTE, "#pragma once", "", include_of(base_file)]
    extra = qt_includes(props)
    if extra:
        out += [""] + extra
    out.append("")
    if option.section == "skin":
        out += ["namespace skin {", ""]
        qualified_base = qualified_base.replace("skin::", "")
    out.append("class %s : public %s" % (option.class_name, qualified_base))
    out.append("{")
    out.append("    Q_OBJECT")
    for prop in props:
        out.append("    Q_PROPERTY(%s %s READ %s WRITE %s)"
                   % (prop.cpp_type, prop.name, prop.name, prop.setter))
    out.append("")
    out.append("public:")
    out.append("    explicit %s(QObject* parent = nullptr);" % option.class_name)
    out.append("")
    for prop in props:
        out.append("    %s %s() const;" % (prop.cpp_type, prop.name))
        out.append("    void %s(%s value);" % (prop.setter, prop.param_type))
    if props:
        out.append("")
    out.append("    void resetToDefaults() override;")
    if has_defaults(option) or props:
        out.append("")
        out.append("private:")
    if has_defaults(option):
        out.append("    void assignDefaults();")
    if props:
        if has_defaults(option):
            out.append("")
        for prop in props:
            out.append("    %s %s%s;" % (prop.cpp_type, prop.member,
                                         " = false" if prop.kind == "bool" else ""))
    out.append("};")
    if option.section == "skin":
        out += ["", "} // namespace skin"]
    return "\n".join(out) + "\n"


def has_defaults(option):
    return bool(option.own or option.inherited)


def option_source(option):
    props = {p.name: p for p in all_properties(option)}
    qualified = option.qualified_name
    qualified_base, _ = base_name(option)
    out = [HEADER_NOTE, include_of(option.class_name), ""]
    out.append("%s::%s(QObject* parent)" % (qualified, option.class_name))
    out.append("    : %s(parent)" % qualified_base)
    out.append("{")
    if has_defaults(option):
        out.append("    assignDefaults();")
    out.append("}")
    out.append("")
    for prop, _ in option.own:
        out.append("%s %s::%s() const" % (prop.cpp_type, qualified, prop.name))
        out.append("{")
        out.append("    return %s;" % prop.member)
        out.append("}")
        out.append("")
        out.append("void %s::%s(%s value)" % (qualified, prop.setter, prop.param_type))
        out.append("{")
        out.append("    %s = value;" % prop.member)
        out.append("}")
        out.append("")
    out.append("void %s::resetToDefaults()" % qualified)
    out.append("{")
    if option.base_class is not None:
        out.append("    %s::resetToDefaults();" % qualified_base)
    if has_defaults(option):
        out.append("    assignDefaults();")
    out.append("}")
    if has_defaults(option):
        out.append("")
        out.append("// The base's values are in place already: only this class's own are assigned.")
        out.append("void %s::assignDefaults()" % qualified)
        out.append("{")
        for name, text in option.inherited:
            prop = props[name]
            if prop.kind == "gradient":
                raise TableError("%s: inherited gradients are not supported" % option.line)
            out.append("    %s(%s);" % (prop.setter, value_expression(prop, text)))
        for prop, text in option.own:
            out += assignment_lines(prop, text)
        out.append("}")
    out.append("")
    out.append('#include "moc_%s.cpp"' % option.class_name)
    return "\n".join(out) + "\n"


class RootSpec:
    def __init__(self, class_name, qualified, base, options, aliases, property_type, namespace):
        self.class_name = class_name
        self.qualified = qualified
        self.base = base
        self.options = options
        self.aliases = aliases
        self.property_type = property_type
        self.namespace = namespace


def root_header(root):
    out = [HEADER_NOTE, "#pragma once", ""]
    if root.base == "QObject":
        out.append("#include <QObject>")
    else:
        out.append(include_of("KSkinOptionRoot"))
    out.append("")
    for option in root.options:
        out.append(include_of(option.class_name))
    out.append("")
    if root.namespace:
        out += ["namespace %s {" % root.namespace, ""]
    out.append("class %s : public %s" % (root.class_name, root.base))
    out.append("{")
    out.append("    Q_OBJECT")
    for option in root.options:
        out.append("    Q_PROPERTY(%s %s READ %s)"
                   % (root.property_type, option.name, accessor(option.name)))
    for alias, target in root.aliases:
        out.append("    Q_PROPERTY(%s %s READ %s STORED false)"
                   % (root.property_type, alias, accessor(target)))
    out.append("")
    out.append("public:")
    out.append("    explicit %s(QObject* parent = nullptr);" % root.class_name)
    out.append("")
    for option in root.options:
        out.append("    %s* %s() const;" % (option.class_name, accessor(option.name)))
    out.append("")
    if root.base == "QObject":
        out.append("    virtual void resetToDefaults();")
    else:
        out.append("    void resetToDefaults() override;")
    out.append("")
    out.append("private:")
    for option in root.options:
        out.append("    %s* const m_%s;" % (option.class_name, accessor(option.name)))
    out.append("};")
    if root.namespace:
        out += ["", "} // namespace %s" % root.namespace]
    return "\n".join(out) + "\n"


def root_source(root):
    out = [HEADER_NOTE, include_of(root.class_name), ""]
    out.append("%s::%s(QObject* parent)" % (root.qualified, root.class_name))
    out.append("    : %s(parent)" % root.base)
    for option in root.options:
        out.append("    , m_%s(new %s(this))" % (accessor(option.name), option.qualified_name))
    out.append("{")
    out.append("}")
    out.append("")
    for option in root.options:
        out.append("%s* %s::%s() const" % (option.qualified_name, root.qualified,
                                           accessor(option.name)))
        out.append("{")
        out.append("    return m_%s;" % accessor(option.name))
        out.append("}")
        out.append("")
    out.append("void %s::resetToDefaults()" % root.qualified)
    out.append("{")
    for option in root.options:
        out.append("    m_%s->resetToDefaults();" % accessor(option.name))
    if root.base != "QObject":
        out.append("    %s::resetToDefaults();" % root.base)
    out.append("}")
    out.append("")
    out.append('#include "moc_%s.cpp"' % root.class_name)
    return "\n".join(out) + "\n"


def roots(classes, aliases):
    general = [c for c in classes if c.section == "skin"]
    photo = [c for c in classes if c.section == "photo"]
    return [
        RootSpec("KSkinOptionRoot", "skin::KSkinOptionRoot", "QObject", general, [],
                 "KSkinOption*", "skin"),
        RootSpec("PhotoOptionRoot", "PhotoOptionRoot", "skin::KSkinOptionRoot", photo,
                 [(a, t) for a, t, _ in aliases], "skin::KSkinOption*", None),
    ]


def generated_files(classes, aliases):
    files = {}
    for option in classes:
        files[option.class_name + ".h"] = lambda o=option: option_header(o)
        files[option.class_name + ".cpp"] = lambda o=option: option_source(o)
    for root in roots(classes, aliases):
        files[root.class_name + ".h"] = lambda r=root: root_header(r)
        files[root.class_name + ".cpp"] = lambda r=root: root_source(r)
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as current:
            if current.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as target:
        target.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--out")
    parser.add_argument("--stamp")
    parser.add_argument("table")
    args = parser.parse_args()
    try:
        classes, aliases = parse_table(args.table)
        files = generated_files(classes, aliases)
        if args.list:
            sys.stdout.write(";".join(sorted(files)))
            return 0
        os.makedirs(args.out, exist_ok=True)
        for name, make in files.items():
            write_if_changed(os.path.join(args.out, name), make())
        if args.stamp:
            with open(args.stamp, "w", encoding="utf-8") as stamp:
                stamp.write("%d files\n" % len(files))
    except TableError as error:
        sys.stderr.write("generate_options.py: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
