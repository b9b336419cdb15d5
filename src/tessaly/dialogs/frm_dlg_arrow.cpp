/*
 * Lets the user choose the arrow placement and size, with a sketch that follows the choice.
 * Form_Load fills the controls from the settings, and each button that turns on updates the sketch
 * through optType_Click. Settings and engine stay untouched until OKButton_Click writes both, so
 * cancelling needs no undo.
 */
#include "tessaly/dialogs/frm_dlg_arrow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace Tessaly {
using platform::TwipsToPx;

// The shaft runs from 360 to 2040 at half the height of 960, leaving 360 free on both sides of
// 2400. Each head line starts at a shaft end and goes 240 inwards and 120 up or down.
ArrowSketch::ArrowSketch(QWidget* parent) : QWidget(parent) {
  setObjectName("sketch");
  Line1.twips = QLine(360, 480, 2040, 480);
  LineL1.twips = QLine(360, 480, 600, 360);
  LineL2.twips = QLine(360, 480, 600, 600);
  LineR1.twips = QLine(2040, 480, 1800, 360);
  LineR2.twips = QLine(2040, 480, 1800, 600);
  setFixedSize(TwipsToPx(2400), TwipsToPx(960));
}

// Switches both lines of a head together; the shaft is never hidden.
void ArrowSketch::SetHeads(bool start, bool end) {
  LineL1.Visible = LineL2.Visible = start;
  LineR1.Visible = LineR2.Visible = end;
  update();
}

void ArrowSketch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(palette().color(QPalette::WindowText), 1));
  for (const Stroke* s : {&Line1, &LineL1, &LineL2, &LineR1, &LineR2})
    if (s->Visible)
      p.drawLine(TwipsToPx(s->twips.x1()), TwipsToPx(s->twips.y1()), TwipsToPx(s->twips.x2()),
                 TwipsToPx(s->twips.y2()));
}

frmDlgArrow::frmDlgArrow(QWidget* parent) : DialogForm(parent, "frmDlgArrow", "矢印スタイル管理", true) {
  auto* settings = new QGroupBox("設定", this);
  auto* grid = new QGridLayout(settings);
  // Entry 0 is unused, so that the button index equals the stored ArrowType.
  const char* captions[] = {nullptr, "始点に矢印(&S)", "始点と終点に矢印(&B)", "終点に矢印(&E)"};
  for (int i = 1; i <= 3; ++i) {
    optType[i] = new QRadioButton(QString::fromUtf8(captions[i]), settings);
    optType[i]->setObjectName(QString("optType%1").arg(i));
    grid->addWidget(optType[i], i - 1, 0, 1, 2);
    connect(optType[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // The signal also comes from the button being turned off, which must not set the sketch.
      if (on) optType_Click(i);
    });
  }
  txtArrow = new dlg::TextBox("txtArrow", "", dlg::Keys::Digits, settings);
  txtArrow->setMaximumWidth(90);
  auto* label = new QLabel("矢印のサイズ(&N):", settings);
  label->setBuddy(txtArrow);
  grid->addWidget(label, 3, 0);
  grid->addWidget(txtArrow, 3, 1, Qt::AlignLeft);
  cmdPut = new QPushButton("寸法線の設定に合わせる", settings);
  cmdPut->setObjectName("cmdPut");
  cmdPut->setAutoDefault(false);
  grid->addWidget(cmdPut, 4, 0, 1, 2);
  connect(cmdPut, &QPushButton::clicked, this, [this] { cmdPut_Click(); });

  auto* figure = new QGroupBox("図形", this);
  auto* figureColumn = new QVBoxLayout(figure);
  sketch = new ArrowSketch(figure);
  figureColumn->addWidget(sketch);
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel("始点", figure));
  ends->addStretch();
  ends->addWidget(new QLabel("終点", figure));
  figureColumn->addLayout(ends);

  auto* frames = new QWidget(this);
  auto* side = new QHBoxLayout(frames);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(settings);
  side->addWidget(figure);
  MakeButtons("適用(&A)", "ｷｬﾝｾﾙ");
  StackWithButtons({frames});

  OnEnter(txtArrow, OKButton);
  // Runs last, as checking a button there already draws on the sketch and needs the connections
  // above.
  Form_Load();
}

void frmDlgArrow::Form_Load() {
  int type = dlg::WholeValue(platform::GetSetting("Dialog", "ArrowType"));
  // Missing gives 0; a value no button stands for is taken as both ends too.
  if (type < 1 || type > 3) type = 2;
  optType[type]->setChecked(true);
  txtArrow->setText(dlg::DoubleText(platform::GetSettingNumber("Dialog", "ArrowSize")));
  CenterOnScreen();
}

// 1 shows the start head, 3 the end head, and 2 satisfies both tests.
void frmDlgArrow::optType_Click(int index) { sketch->SetHeads(index == 1 || index == 2, index == 2 || index == 3); }

// Takes the size from the saved dimension style and puts it in the box; it becomes the arrow size
// when OK is pressed.
void frmDlgArrow::cmdPut_Click() { txtArrow->setText(platform::GetSetting("Dimension", "ArrowSize")); }

void frmDlgArrow::OKButton_Click() {
  // Form_Load leaves one button checked, so with neither 3 nor 2 on it must be 1.
  const i16 type = optType[3]->isChecked() ? 3 : optType[2]->isChecked() ? 2 : 1;
  platform::SaveSettings({{"Dialog", "ArrowSize", txtArrow->text()}, {"Dialog", "ArrowType", QString::number(type)}});
  Cad::DimStyle.ArrowType = type;
  Cad::DimStyle.ArrowSize = dlg::ToSingle(txtArrow->Value());
  // Without an open drawing there is nothing to repaint, and the new style waits in the engine.
  if (Cad::Ui().DrawingOpen()) {
    Cad::RedrawAll();
  }
  Unload();
}
}  // namespace Tessaly
