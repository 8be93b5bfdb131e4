<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PhotoApplication</name>
    <message>
        <source>Ovra Photo</source>
        <translation>Ovra 图片</translation>
    </message>
</context>
<context>
    <name>PvMultiApplication</name>
    <message>
        <source>Ovra Photo Manager</source>
        <translation>Ovra 图片管理器</translation>
    </message>
</context>
</TS>
