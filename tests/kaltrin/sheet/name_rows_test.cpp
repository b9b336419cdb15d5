// Name rows on the three tabs: a hidden row leaves the quantity and formula
// tabs, and the name and material combos add a typed entry only by Enter,
// take the first entry when left, and drop an emptied one.
#include <QClipboard>
#include <QLineEdit>

#include "common/cp932.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

class NameRowsTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    sheet.Names[0].Formula = "a1*2";
    sheet.Names[1].Name = "面積";
    sheet.Names[1].IsNumeric = 1;
    sheet.Names[1].Material = "鉄筋";
    platform::SaveSetting("Dialog", "Tab", "1");
    WriteFile();
    w = Open();
  }
  frmCalculate* w = nullptr;
};

TEST_F(NameRowsTest, HiddenRowLeavesTheOtherTabsAndKeepsItsRecordUntilSaved) {
  Click(w->chkName[1]);
  EXPECT_FALSE(w->cmbName[1]->isEnabled());
  EXPECT_FALSE(w->chkNum[1]->isEnabled());
  EXPECT_EQ(w->NameRows[1].Shown, 0);
  w->SSTab1->setCurrentIndex(0);
  EXPECT_TRUE(w->optCalName[1]->isHidden());
  EXPECT_TRUE(w->cmbAmass[1]->isHidden());
  EXPECT_TRUE(w->txtNum[1]->isHidden());
  EXPECT_FALSE(w->optCalName[0]->isHidden());
  EXPECT_EQ(w->optCalName[0]->text(), "体積");
  w->SSTab1->setCurrentIndex(2);
  EXPECT_TRUE(w->optName[1]->isHidden());
  EXPECT_TRUE(w->cmdCal[1]->isHidden());
  EXPECT_EQ(w->NameRows[1].Name, "面積");
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(Reread().Names[1].Name, "");  // a hidden row is written empty
  EXPECT_EQ(Reread().Names[0].Formula, "a1*2");
}

TEST_F(NameRowsTest, ARowWithoutANameShowsNoneOfItsList) {
  w->cmbName[2]->addItems({"型枠", "砕石"});
  w->cmbName[2]->setCurrentIndex(0);
  w->ShowNameSetupTab();
  EXPECT_EQ(w->cmbName[2]->currentIndex(), -1);
  EXPECT_EQ(w->cmbName[2]->currentText(), "");
  EXPECT_EQ(w->cmbName[0]->currentText(), "体積");
  EXPECT_EQ(w->NameRows[2].Name, "");
}

TEST_F(NameRowsTest, EditMenuCopiesAndPastesTheFocusedCombosText) {
  dialogs_test::Activate(MainForm);
  w->cmbName[0]->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), w->cmbName[0]);
  w->cmbName[0]->lineEdit()->selectAll();
  MainForm->mnuEditCopy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "体積");
  w->cmbName[2]->setFocus();
  MainForm->mnuEditPaste->trigger();
  EXPECT_EQ(w->cmbName[2]->currentText(), "体積");
}

TEST_F(NameRowsTest, CombosAddByEnterTakeTheFirstWhenLeftAndDropAnEmptiedEntry) {
  platform::ComboBox* name = w->cmbName[0];
  name->addItems({"型枠", "砕石"});
  w->SelectName(0, "体積");
  ASSERT_EQ(name->currentText(), "体積");

  // Typed and left with the mouse: the first entry becomes the name.
  name->setFocus();
  name->lineEdit()->selectAll();
  name->lineEdit()->insert("基礎");  // typed through the input method
  w->chkName[0]->setFocus();
  EXPECT_EQ(w->NameRows[0].Name, name->itemText(0).toStdString());

  // Typed and Enter: a new sorted entry, kept.
  name->setFocus();
  name->lineEdit()->selectAll();
  name->lineEdit()->insert("基礎");  // typed through the input method
  Enter(name);
  EXPECT_TRUE(w->SSTab1->hasFocus());
  EXPECT_EQ(w->FindName(0, "基礎"), name->findText("基礎"));
  EXPECT_EQ(w->NameRows[0].Name, "基礎");
  EXPECT_EQ(w->NameListsModified, -1);
  QStringList items;
  for (int i = 0; i < name->count(); ++i) items << name->itemText(i);
  QStringList sorted = items;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(items, sorted);

  // A material emptied and Enter: the entry it held at the focus goes.
  w->SSTab1->setCurrentIndex(0);
  platform::ComboBox* material = w->cmbAmass[1];
  ASSERT_EQ(material->currentText(), "鉄筋");
  w->Sheet.MaterialListsModified = 0;
  material->setFocus();
  material->lineEdit()->clear();
  Enter(material);
  EXPECT_EQ(w->FindMaterial(1, "鉄筋"), -1);
  EXPECT_EQ(w->MaterialListsModified, -1);
}

}  // namespace

namespace {

TEST_F(NameRowsTest, MaterialsAddedAreWrittenToTheRowsListOnSavingAndReadAfreshOnTabZero) {
  env.writeFile("List/体積.lst", QByteArray::fromStdString(cp932::FromUtf8("砂\r\n")));
  w->SSTab1->setCurrentIndex(0);
  platform::ComboBox* material = w->cmbAmass[0];
  ASSERT_EQ(material->count(), 1);
  auto add = [&](const QString& text) {
    material->setFocus();
    material->lineEdit()->clear();
    material->lineEdit()->insert(text);
    Enter(material);
  };
  add("砂利");
  add("粘土");
  EXPECT_EQ(w->NameRows[0].Material, "粘土");
  w->SSTab1->setCurrentIndex(1);
  w->SSTab1->setCurrentIndex(0);  // not saved yet: the file's list and the row's own
  EXPECT_EQ(material->count(), 2);
  EXPECT_EQ(w->FindMaterial(0, "砂利"), -1);

  add("砂利");
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(w->MaterialListsModified, 0);
  QFile f(env.file("List/体積.lst"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), cp932::FromUtf8("砂\r\n砂利\r\n粘土\r\n"));
}

}  // namespace
}  // namespace Kaltrin
