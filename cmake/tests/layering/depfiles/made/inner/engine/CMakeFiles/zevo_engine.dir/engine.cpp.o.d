engine/CMakeFiles/zevo_engine.dir/engine.cpp.o: \
 ../../../engine/engine.cpp ../../../ui/panel.h
