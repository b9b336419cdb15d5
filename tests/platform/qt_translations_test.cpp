// Qt's standard dialogs speak Japanese once the programs' start-up has
// installed Qt's own translations.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

#include "platform/message_box.h"
#include "platform/qt_translations.h"

namespace {

TEST(QtTranslations, MessageBoxButtonsSpeakJapanese) {
  ASSERT_TRUE(platform::LoadQtTranslations()) << "qt6-translations-l10n is not installed";
  EXPECT_TRUE(platform::LoadQtTranslations());  // a second call changes nothing
  QString yes, no, cancel;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (auto [button, text] : {std::pair{QMessageBox::Yes, &yes}, {QMessageBox::No, &no}, {QMessageBox::Cancel, &cancel}})
      if (QAbstractButton* b = box->button(button)) *text = b->text();
    box->button(QMessageBox::Cancel)->click();
  });
  // The programs' own box, as the start-up leaves it.
  const auto boxes = platform::CreateQtMessageBoxService();
  EXPECT_EQ(boxes->Show("保存しますか？", platform::mb::YesNoCancel, "テスト"), platform::mb::Cancel);
  EXPECT_EQ(yes, "はい(&Y)");
  EXPECT_EQ(no, "いいえ(&N)");
  EXPECT_EQ(cancel, "キャンセル");
}

}  // namespace
