#pragma once
// The test dialog's template and controls.
#define IDD_TEST_DIALOG 200

#define IDC_FIRST_NUMBER 301
#define IDC_SECOND_NUMBER 302
#define IDC_THIRD_NUMBER 303
#define IDC_TEXT 304
#define IDC_COMBO 305
#define IDC_FLAG 306
#define IDC_SLIDER 307
#define IDC_PRESS 308
