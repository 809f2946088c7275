<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="ko">
<context>
    <name>tolv::update::UpdateDialog</name>
    <message>
        <source>ko</source>
        <extracomment>the language code of this catalogue, which picks the release notes of an update</extracomment>
        <translation>es</translation>
    </message>
</context>
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>La memoria compartida %1 ya existe y es más pequeña (¿otra instancia en ejecución?)</translation>
    </message>
</context>
<context>
    <name>NewsBarRender</name>
    <message>
        <source>초안</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>지난 값</source>
        <translation>Valor anterior</translation>
    </message>
</context>
<context>
    <name>YouTubeInput</name>
    <message>
        <source>%1 · 그래픽과 함께</source>
        <translation>%1 · con gráficos</translation>
    </message>
</context>
</TS>
