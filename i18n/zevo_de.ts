<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="ko">
<context>
    <name>tolv::update::UpdateDialog</name>
    <message>
        <source>ko</source>
        <extracomment>the language code of this catalogue, which picks the release notes of an update</extracomment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>Gemeinsamer Speicher %1 ist bereits vorhanden und kleiner (läuft eine andere Instanz?)</translation>
    </message>
</context>
<context>
    <name>NewsBarRender</name>
    <message>
        <source>초안</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <source>지난 값</source>
        <translation>Alter Wert</translation>
    </message>
</context>
<context>
    <name>YouTubeInput</name>
    <message>
        <source>%1 · 그래픽과 함께</source>
        <translation>%1 · mit Grafiken</translation>
    </message>
</context>
</TS>
