// A library that loads but lacks the two entries a module library exports.
extern "C" int somethingElse() { return 0; }
