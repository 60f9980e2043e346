#pragma once
#include <windows.h>

namespace wingui {

// The resource type that holds a dialog's initial control data, stored under the template's id.
inline constexpr WORD kDialogInitResourceType = 240;

// Sends the dialog-init data of template `templateId` to the dialog's controls: each list entry
// stored as an add-string becomes CB_ADDSTRING to its combo box. Nothing when there is no data.
void RunDialogInitData(HWND hDlg, HINSTANCE hInstance, UINT templateId);

}  // namespace wingui
