#!/usr/bin/env python3
"""Fails when the sub-folders of one source folder include each other in a cycle.

Usage: check-include-cycles.py <source root> <folder>

A file in <folder>/a that includes "<folder>/b/..." makes a depend on b. Each sub-folder must
stand on the ones below it only, so the dependencies have to form no cycle; every cycle found
is printed with one include that makes each of its steps.
"""
import os
import re
import sys


def read_graph(root, folder):
    include = re.compile(r'^\s*#\s*include\s+"' + re.escape(folder) + r'/([^/"]+)/')
    graph = {}
    witness = {}
    base = os.path.join(root, folder)
    for sub in sorted(os.listdir(base)):
        top = os.path.join(base, sub)
        if not os.path.isdir(top):
            continue
        graph.setdefault(sub, set())
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for line in source:
                        found = include.match(line)
                        if not found or found.group(1) == sub:
                            continue
                        target = found.group(1)
                        graph[sub].add(target)
                        witness.setdefault((sub, target), os.path.relpath(path, root))
    return graph, witness


def strongly_connected(graph):
    """Tarjan's components; only those of more than one folder are cycles here."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, folder = sys.argv[1], sys.argv[2]
    graph, witness = read_graph(root, folder)
    cycles = strongly_connected(graph)
    for members in cycles:
        print("include cycle in %s/: %s" % (folder, ", ".join(members)))
        for source in members:
            for target in sorted(graph[source]):
                if target in members:
                    print("  %s -> %s (%s)" % (source, target, witness[(source, target)]))
    if cycles:
        return 1
    print("the sub-folders of %s/ include each other in no cycle" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
