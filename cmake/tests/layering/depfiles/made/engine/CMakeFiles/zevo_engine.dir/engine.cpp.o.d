engine/CMakeFiles/zevo_engine.dir/engine.cpp.o: \
 ../../engine/engine.cpp /usr/include/stdc-predef.h \
 ../../engine/engine.h ../../ui/window.h
