// one
// two
// three
// four
int bigPart();
