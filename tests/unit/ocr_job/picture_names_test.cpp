// The recognition picture's names per job and the release of the previous picture, against the
// UI library's real image tables.
#include <doctest.h>

#include "capturo/ocr/RecognitionPicture.h"

namespace {

// An 8 x 6 bitmap compatible with the screen, matching the width and height passed to
// ReplaceRecognitionPicture below.
HBITMAP NewPicture() {
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, 8, 6);
    ::ReleaseDC(nullptr, screen);
    return picture;
}

bool Alive(HBITMAP bitmap) {
    // GetObjectType returns OBJ_BITMAP only while the handle names a live bitmap, so false shows
    // the picture was deleted.
    return ::GetObjectType(bitmap) == OBJ_BITMAP;
}

} // namespace

TEST_CASE("names count up from OcrPicName0") {
    CHECK(RecognitionPictureName(0) == L"OcrPicName0");
    CHECK(RecognitionPictureName(1) == L"OcrPicName1");
    CHECK(RecognitionPictureName(12) == L"OcrPicName12");
}

TEST_CASE(
    "each job registers a new name, shared with other windows, and releases the previous picture once") {
    // The picture is registered through capture but looked up through resultWindow, so a hit shows
    // the image table is shared.
    CPaintManagerUI capture;
    CPaintManagerUI resultWindow;
    CDuiString name;
    int counter = 0;

    HBITMAP first = NewPicture();
    ReplaceRecognitionPicture(capture, name, counter, first, 8, 6);
    CHECK(name == L"OcrPicName0");
    CHECK(counter == 1);
    const TImageInfo* seen = resultWindow.GetImage(L"OcrPicName0");
    REQUIRE(seen);
    CHECK(seen->hBitmap == first);
    CHECK(seen->nX == 8);
    CHECK(seen->nY == 6);
    CHECK_FALSE(seen->bAlpha);

    // The second job must move to OcrPicName1, delete the first bitmap and drop the old name from
    // the table.
    HBITMAP second = NewPicture();
    ReplaceRecognitionPicture(capture, name, counter, second, 8, 6);
    CHECK(name == L"OcrPicName1");
    CHECK(counter == 2);
    CHECK_FALSE(Alive(first));
    CHECK(Alive(second));
    CHECK(resultWindow.GetImage(L"OcrPicName0") == nullptr);
    REQUIRE(resultWindow.GetImage(L"OcrPicName1"));
    CHECK(resultWindow.GetImage(L"OcrPicName1")->hBitmap == second);

    // A job whose selection gave no picture still moves on to a fresh name.
    ReplaceRecognitionPicture(capture, name, counter, nullptr, 0, 0);
    CHECK(name == L"OcrPicName2");
    CHECK(counter == 3);
    CHECK_FALSE(Alive(second));
    CHECK(resultWindow.GetImage(L"OcrPicName1") == nullptr);
    CHECK(resultWindow.GetImage(L"OcrPicName2") == nullptr);
}
