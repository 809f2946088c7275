<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>main</name>
    <message>
        <source>준비 중…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>여는 중…</source>
        <translation>Opening…</translation>
    </message>
</context>
<context>
    <name>tolv::media::Stages</name>
    <message>
        <source>켜짐</source>
        <translation>On</translation>
    </message>
    <message>
        <source>준비됨</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>꺼짐</source>
        <translation>Off</translation>
    </message>
</context>
</TS>
