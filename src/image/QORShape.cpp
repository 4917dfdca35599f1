#include "QORShape.h"

// Bodies follow in the next change.
void QORRectShape::qorDraw(QORImage&) const {}
void QORLineShape::qorDraw(QORImage&) const {}
