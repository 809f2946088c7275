<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ko">
<context>
    <name>SharedBlock</name>
    <message>
        <source>공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)</source>
        <translation>共有メモリ %1 は既に存在し、より小さいサイズです（別のインスタンスが実行中ですか？）</translation>
    </message>
</context>
</TS>
