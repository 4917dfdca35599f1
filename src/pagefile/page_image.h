#pragma once
// Loading the page image that a page file describes.

#include <string>

class QORImage;

// loadPageAsColor loads the image file at `imagePath` (opened by its own bytes) and brings it to
// 24 bits: 1-bit and 8-bit pages are converted, a 24-bit page is taken as it is. The result is
// empty (width and height 0, no pixels) when the file cannot be read, has no pixel data or has
// any other depth. A reader may throw QORException on a damaged file.
QORImage loadPageAsColor(const std::u16string& imagePath);

// loadRequiredPage is loadPageAsColor for the modes that cannot work without a page: it throws
// std::runtime_error naming the image ("cannot read page image: <path>", with the reader's own
// message when it threw) instead of returning an empty image.
QORImage loadRequiredPage(const std::u16string& imagePath);

// loadRequiredPageAsIs is loadRequiredPage without the conversion: the page in its own depth,
// 1, 8 or 24 bits, for modes that only read zone pixels (a 1-bit page stays about 1 MB instead
// of a 26 MB colour copy). It throws in the same cases with the same message.
QORImage loadRequiredPageAsIs(const std::u16string& imagePath);
