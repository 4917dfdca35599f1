#include "QORTIFFImage.h"

QORImage QORTIFFImage::qorLoadImageAtPage(const std::string&, int) { return QORImage(); }
QORImage QORTIFFImage::qorLoadImage(TIFF*, int) { return QORImage(); }
int QORTIFFImage::qorSaveImage(TIFF*, const QORImage&, int) { return -1; }
bool loadTIFFFile(const std::string&, QORImage&) { return false; }
bool saveTIFFFile(const std::string&, const QORImage&) { return false; }
