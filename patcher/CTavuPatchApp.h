#pragma once
// The patcher program: runs its dialog, then ends.
class CTavuPatchApp {
public:
    // The process status: 0 when the update completed, or when the dialog
    // was left without trying one; 1 when an update was tried and did not
    // complete.  Headless, the dialog presses its start button by itself,
    // so 0 means "업데이트 완료" was reached.  Ended by SIGINT or SIGTERM:
    // 130 or 143.
    int InitInstance();
};
