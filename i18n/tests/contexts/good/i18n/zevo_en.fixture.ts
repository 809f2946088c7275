<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>KeeperFile</name>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>tolv::media::Keeper</name>
    <message>
        <source>켜짐</source>
        <translation>On</translation>
    </message>
</context>
</TS>
