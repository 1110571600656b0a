<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DesignTemplateModule</name>
    <message>
        <source>设计模板配色</source>
        <translation>Template Colors</translation>
    </message>
    <message>
        <source>少</source>
        <translation>Few</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Mid</translation>
    </message>
    <message>
        <source>多</source>
        <translation>Many</translation>
    </message>
    <message>
        <source>重置配色</source>
        <translation>Reset Colors</translation>
    </message>
</context>
</TS>
