// Object snap: the characteristic point of a figure near the cursor.
#include "frm_draw.h"

bool frmDraw::SnapToObject(float&, float&, const char*) { return false; }
