// Iterator: the position counter.
#include "cad/Iterator.h"

Iterator::~Iterator() = default;

void Iterator::reset() { position = 0; }

void Iterator::next() { ++position; }
