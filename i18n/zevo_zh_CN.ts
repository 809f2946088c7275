<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="ko">
<context>
    <name>tolv::update::UpdateDialog</name>
    <message>
        <source>ko</source>
        <extracomment>the language code of this catalogue, which picks the release notes of an update</extracomment>
        <translation>zh_CN</translation>
    </message>
</context>
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>共享内存 %1 已存在且更小（是否有另一个实例正在运行？）</translation>
    </message>
</context>
<context>
    <name>NewsBarRender</name>
    <message>
        <source>초안</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>지난 값</source>
        <translation>旧值</translation>
    </message>
</context>
<context>
    <name>YouTubeInput</name>
    <message>
        <source>%1 · 그래픽과 함께</source>
        <translation>%1 · 带图形</translation>
    </message>
</context>
</TS>
