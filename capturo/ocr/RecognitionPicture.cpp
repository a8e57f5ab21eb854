// Recognition picture names and their registration.
#include "capturo/ocr/RecognitionPicture.h"

#include <cwchar>

std::wstring RecognitionPictureName(int counter) {
    wchar_t name[32];
    // Counter 3 gives "OcrPicName3"; 32 characters hold any int.
    std::swprintf(name, 32, L"OcrPicName%d", counter);
    return name;
}

void ReplaceRecognitionPicture(CPaintManagerUI& manager, CDuiString& name, int& counter, HBITMAP picture,
                               int width, int height) {
    if (!name.IsEmpty()) manager.RemoveImage(name, true);
    name = RecognitionPictureName(counter).c_str();
    // The counter goes up even when there is no picture, so each call gives a new name.
    ++counter;
    if (picture) manager.AddImage(name, picture, width, height, false, true);
}
