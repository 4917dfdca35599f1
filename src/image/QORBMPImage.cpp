#include "QORBMPImage.h"

// Bodies follow in the next change.
QORImage QORBMPImage::qorLoadImage(QORIOStream&) { return {}; }
void QORBMPImage::qorSaveImage(QORIOStream&, const QORImage&) {}
void qorLoadBMPFile(const std::string&, QORImage&) {}
void qorSaveBMPFile(const std::string&, const QORImage&) {}
