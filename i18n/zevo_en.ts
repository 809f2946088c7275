<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>Shared memory %1 already exists and is smaller (another running instance?)</translation>
    </message>
</context>
<context>
    <name>NewsSource</name>
    <message>
        <source>자료화면</source>
        <translation>File Footage</translation>
    </message>
    <message>
        <source>화면제공</source>
        <translation>Courtesy</translation>
    </message>
    <message>
        <source>출처</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>재연</source>
        <translation>Reenactment</translation>
    </message>
    <message>
        <source>연출</source>
        <translation>Staged</translation>
    </message>
    <message>
        <source>AI 생성</source>
        <translation>AI-Generated</translation>
    </message>
    <message>
        <source>CCTV</source>
        <translation>CCTV</translation>
    </message>
    <message>
        <source>시청자 제공</source>
        <translation>Viewer-Supplied</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>NewsTheme</name>
    <message>
        <source>네이비 클래식</source>
        <translation>Navy Classic</translation>
    </message>
    <message>
        <source>클린 화이트</source>
        <translation>Clean White</translation>
    </message>
    <message>
        <source>다크 브로드캐스트</source>
        <translation>Dark Broadcast</translation>
    </message>
</context>
</TS>
