# The scripted commands of bench_news against the answers the news text,
# label, person and sign functions must give (run by CTest as
# bench_news_commands with -DBENCH=<bench_news>).
function(expect expected)
  execute_process(COMMAND ${BENCH} ${ARGN} OUTPUT_VARIABLE out ERROR_QUIET)
  string(STRIP "${out}" out)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "bench_news ${ARGN}:\n  got      [${out}]\n  expected [${expected}]")
  endif()
endfunction()

expect("96.5" measure 100 가)
expect("2024. 3. 15." chunks "2024. 3. 15.")
expect("size 58 lines 1 lineHeight 78 tier 0 scale 1 overflow false\n가나다라 마바사아"
       fit 1520 two "가나다라 마바사아")
expect("size 50 lines 2 lineHeight 64 tier 1 scale 1 overflow false\n가나다라 마바사아 자차카타 파하가나 다라마바\n사아자차 카타파하 가나다라 마바사아 자차카타"
       fit 1520 two "가나다라 마바사아 자차카타 파하가나 다라마바 사아자차 카타파하 가나다라 마바사아 자차카타")
expect("자료화면 ZBC · 2024. 3. 5.\nwidth 306.32 pixelSize 22 scale 1 overflow false"
       label "{\"kind\":\"footage\",\"provider\":\"ZBC\",\"date\":\"2024-03-05\"}")
expect("자료화면 ZBC · 어제\nwidth 240.98 pixelSize 22 scale 1 overflow false"
       label "{\"kind\":\"footage\",\"provider\":\"ZBC\",\"date\":\"2026-01-14\",\"dateStyle\":\"relative\"}" 2026-01-15)
expect("error: An AI-generated source keeps its label; hiding it needs \"confirmHideAi\": true."
       label "{\"kind\":\"ai\",\"label\":\"hide\"}")
expect("연구소장" person "{\"id\":\"p1\",\"name\":\"홍길동\",\"affiliation\":\"연구소\",\"title\":\"소장\"}")
expect("error: Person name is longer than 10 characters." person "{\"id\":\"p1\",\"name\":\"가나다라마바사아자차카\"}")
expect("400x200 smaller" sign "{\"size\":\"custom\",\"rect\":[0,0,400,200]}")
expect("576x576 ok" sign "{\"size\":\"8\",\"shape\":\"round\"}")
