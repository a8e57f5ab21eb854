// What the capture window and the recognition job need of the result window.
// Everything here runs on the UI thread; the job reaches it through a sent message.
#pragma once

#include <windows.h>

#include <vector>

#include "textsight/textsight.h"

class IResultWindow {
  public:
    virtual ~IResultWindow() = default;

    virtual HWND Hwnd() const = 0;
    virtual bool ResultsShown() const = 0;
    // Hides the window and forgets the hovered and selected text field; zoom back to 1, badge emptied.
    virtual void HideForNextSession() = 0;

    // What the engine returned for the job about to be shown: the block count, or a negative
    // failure. With no rows the window tells which of the two it was.
    virtual void SetEngineResult(int result) = 0;

    // The hand-over of a job's results, called in this order.
    // The picture view at 0, 0, width - 200, height - 30, showing the registered picture.
    virtual void PlacePictureView(int windowWidth, int windowHeight, const wchar_t* pictureName) = 0;
    virtual void SetNaturalPictureRect(const RECT& rect) = 0;
    virtual void SetBlocks(const std::vector<tagScShape>& blocks) = 0; // the picture view's copy
    virtual void BuildResultRows(const std::vector<tagScShape>& blocks) = 0;
    virtual void ShowListAndPicture() = 0;
    virtual void SetResultsShown(bool shown) = 0;

    // Destroys the window; the object deletes itself with its final message.
    virtual void Destroy() = 0;
};
