#include "tessaly/dialogs/frm_dlg_grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/settings.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

constexpr double kMaxStepsInView = 1.0e6;

// The largest width (x) or height (y) the canvas shows: the paper chosen in
// the main window, or the view of the open drawing when that is larger.
float ViewExtent(bool x) {
  auto span = [x](const ViewRect& r) { return std::fabs(x ? r.X2 - r.X1 : r.Y2 - r.Y1); };
  // The paper outline of the combos, without changing the drawing's own.
  const ViewRect kept = Cad::ViewRects[1];
  Cad::SetPaperOutline();
  float extent = span(Cad::ViewRects[1]);
  Cad::ViewRects[1] = kept;
  if (Cad::Ui().DrawingOpen()) extent = std::max(extent, span(Cad::ViewRects[5]));
  return std::isfinite(extent) ? extent : 0;
}

}  // namespace

bool StepTooSmall(float step, float extent) { return extent > 0 && extent / step > kMaxStepsInView; }

frmDlgGrid::frmDlgGrid(QWidget* parent) : DialogForm(parent, "frmDlgGrid", "グリッド設定", true) {
  auto frame = [this](const char* caption, const char* nameX, const char* labelX, const char* nameY,
                      const char* labelY, dlg::TextBox*& x, dlg::TextBox*& y) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    auto* grid = new QGridLayout(box);
    x = new dlg::TextBox(nameX, "0", dlg::Keys::Decimal, box);
    y = new dlg::TextBox(nameY, "0", dlg::Keys::Decimal, box);
    grid->addWidget(new QLabel(QString::fromUtf8(labelX), box), 0, 0);
    grid->addWidget(x, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(labelY), box), 1, 0);
    grid->addWidget(y, 1, 1);
    for (dlg::TextBox* t : {x, y}) t->escClears = true;
    return box;
  };
  QGroupBox* snap = frame("スナップ", "txtSnapX", "スナップ X 間隔：", "txtSnapY", "スナップ Y 間隔：", txtSnapX, txtSnapY);
  QGroupBox* grid = frame("グリッド", "txtGridX", "グリッド X 間隔：", "txtGridY", "グリッド Y 間隔：", txtGridX, txtGridY);

  MakeButtons("OK", "ｷｬﾝｾﾙ");
  StackWithButtons({snap, grid});

  // Enter in an x box with a step in it gives the y box the same step.
  auto copyOver = [](dlg::TextBox* from, dlg::TextBox* to) {
    return [from, to] {
      if (from->Value() > 0) to->setText(from->text());
    };
  };
  OnEnter(txtSnapX, txtSnapY, copyOver(txtSnapX, txtSnapY));
  OnEnter(txtSnapY, txtGridX);
  OnEnter(txtGridX, txtGridY, copyOver(txtGridX, txtGridY));
  OnEnter(txtGridY, OKButton);
  for (dlg::TextBox* box : {txtSnapX, txtSnapY, txtGridX, txtGridY}) OnLeave(box, [this, box] { CheckStep(box); });
  Form_Load();
}

void frmDlgGrid::Form_Load() {
  const struct {
    dlg::TextBox* box;
    const char* key;
  } keys[] = {{txtSnapX, "SnapX"}, {txtSnapY, "SnapY"}, {txtGridX, "GridX"}, {txtGridY, "GridY"}};
  for (const auto& k : keys) k.box->setText(dlg::DoubleText(platform::GetSettingNumber("Scale", k.key)));
  CenterOnScreen();
}

bool frmDlgGrid::CheckStep(dlg::TextBox* box) {
  const bool snap = box == txtSnapX || box == txtSnapY;
  const bool x = box == txtSnapX || box == txtGridX;
  const QString title = snap ? "スナップ設定" : "グリッド設定";
  const float step = dlg::ToSingle(box->Value());
  QString refusal;
  if (!(step > 0)) refusal = "0 以上の数値を入力してください。";
  // A step lost in the view would make every snap and grid walk take forever.
  else if (StepTooSmall(step, ViewExtent(x))) refusal = "間隔が小さすぎます。もっと大きな数値を入力してください。";
  if (refusal.isEmpty()) return true;
  box->clear();
  Refuse(refusal, title, box);
  return false;
}

void frmDlgGrid::OKButton_Click() {
  // A box that never had the focus is checked here.
  for (dlg::TextBox* box : {txtSnapX, txtSnapY, txtGridX, txtGridY})
    if (!CheckStep(box)) return;
  const float gridX = dlg::ToSingle(txtGridX->Value());
  const float gridY = dlg::ToSingle(txtGridY->Value());
  const bool shown = Cad::Ui().DrawingOpen() && Cad::Mode.GridMode != 0;
  if (shown && (gridX != Cad::Mode.GridX || gridY != Cad::Mode.GridY)) Cad::DrawGrid(Cad::Palette.ColorRoles[0]);
  Cad::Mode.SnapX = dlg::ToSingle(txtSnapX->Value());
  Cad::Mode.SnapY = dlg::ToSingle(txtSnapY->Value());
  Cad::Mode.GridX = gridX;
  Cad::Mode.GridY = gridY;
  if (shown) Cad::DrawGrid(Cad::Palette.ColorRoles[1]);
  platform::SaveSettings({{"Scale", "SnapX", dlg::SingleText(Cad::Mode.SnapX)},
                          {"Scale", "SnapY", dlg::SingleText(Cad::Mode.SnapY)},
                          {"Scale", "GridX", dlg::SingleText(Cad::Mode.GridX)},
                          {"Scale", "GridY", dlg::SingleText(Cad::Mode.GridY)}});
  Unload();
}
}  // namespace Tessaly
