// The recognition job: started by a "datatext" click, it runs the engine on a worker.
#include "capturo/app/ScrCaptureWnd.h"

void CScrCaptureWnd::StartRecognition() {}
