// The editing commands' picks arrive with the editing operations.
#include "frm_draw.h"

void frmDraw::EditingLeftClick(float, float) {}
void frmDraw::EditingRightClick(float, float) {}
void frmDraw::EditingMove(float, float) {}
