// The layer table: its names and current layer, and what its listeners hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessaly/store/cad_store.h"
#include "tessaly/store/layer_table.h"

namespace Tessaly {
namespace {

// A list that shows the table, as the main window's does, and logs what it was told.
struct ListView : Cad::LayerTableListener {
  // The view registers itself here and unregisters in its destructor through a plain reference, so
  // the table has to outlive it. The tests declare the table first, and locals are destroyed in
  // reverse order.
  explicit ListView(Cad::LayerTable& t) : table(t) { table.AddListener(this); }
  ~ListView() override { table.RemoveListener(this); }
  // The names are read back from the table during the call, so comparing them later also proves
  // the table held its new names before it told anyone.
  void LayerNamesReset() override {
    shown = table.Names();
    told.push_back("reset");
  }
  void LayerAppended(int index) override {
    shown.push_back(table.Name(index));
    told.push_back("append " + std::to_string(index));
  }
  void CurrentLayerChanged(int index) override {
    selected = index;
    told.push_back("current " + std::to_string(index));
  }
  Cad::LayerTable& table;
  std::vector<std::string> shown, told;
  int selected = -1;
};

TEST(LayerTable, ResetTellsTheNamesThenTheCurrentLayer) {
  Cad::LayerTable table;
  ListView list(table);
  table.Reset({"外形線", "寸法", "中心線"}, 1);
  EXPECT_EQ(list.shown, table.Names());
  EXPECT_EQ(list.told, (std::vector<std::string>{"reset", "current 1"}));
  EXPECT_EQ(table.Current().name, "寸法");
  EXPECT_EQ(table.Current().listIndex, 1);

  // A position the table lacks makes the first current; no names, none.
  list.told.clear();
  // With two names the valid positions are 0 and 1. Both 7 and -1 fall back to 0, and the list is
  // told the corrected position, not the one passed in.
  table.Reset({"a", "b"}, 7);
  EXPECT_EQ(table.CurrentIndex(), 0);
  EXPECT_EQ(list.selected, 0);
  table.Reset({"a", "b"}, -1);
  EXPECT_EQ(table.CurrentIndex(), 0);
  list.told.clear();
  // An empty table sends no current-layer call, so a list keeps its old selection. CurrentIndex()
  // gives -1 while Current() still gives listIndex 0 with an empty name, so callers filling in a
  // record get a usable number.
  table.Reset({});
  EXPECT_EQ(table.CurrentIndex(), -1);
  EXPECT_EQ(list.told, (std::vector<std::string>{"reset"}));
  EXPECT_EQ(table.Current().name, "");
  EXPECT_EQ(table.Current().listIndex, 0) << "with no layers the first is current";
}

TEST(LayerTable, TheCurrentLayerChangedTellsEveryListButTheOneThatChose) {
  Cad::LayerTable table;
  ListView main(table), other(table);
  table.Reset({"外形線", "寸法", "中心線"});
  main.told.clear();
  other.told.clear();

  table.Activate(2);  // by the program: every list follows, even one already there
  table.Activate(2);
  EXPECT_EQ(main.told, (std::vector<std::string>{"current 2", "current 2"}));
  EXPECT_EQ(other.selected, 2);

  // The second argument names the listener to skip. That is why main.selected stays at 2 from the
  // earlier call while the table and the other list move to 0.
  table.Activate(0, &main);  // the user's choice in the main list
  EXPECT_EQ(table.Current().name, "外形線");
  EXPECT_EQ(main.selected, 2) << "the list that chose is not told again";
  EXPECT_EQ(other.selected, 0);

  main.told.clear();
  // Three names make 2 the last valid position, so 3 tests the upper edge and -1 the lower.
  // Neither falls back to 0 as Reset does: the current layer stays and no list hears anything.
  table.Activate(3);
  table.Activate(-1);
  EXPECT_EQ(table.CurrentIndex(), 0) << "a position outside the table changes nothing";
  EXPECT_TRUE(main.told.empty());
}

TEST(LayerTable, AppendAddsAtTheEndUpToTheLimit) {
  Cad::LayerTable table;
  ListView list(table);
  ASSERT_TRUE(table.Append("0"));
  EXPECT_EQ(table.CurrentIndex(), 0) << "an empty list shows its first name";
  table.Activate(0);
  ASSERT_TRUE(table.Append("注記"));
  EXPECT_EQ(table.CurrentIndex(), 0);
  EXPECT_EQ(list.shown, (std::vector<std::string>{"0", "注記"}));

  // Reset cuts a list that is too long and keeps the first MaxLayers names. This leaves the table
  // exactly full for the refused append below.
  table.Reset(std::vector<std::string>(Cad::MaxLayers + 5, "x"));
  EXPECT_EQ(table.Count(), Cad::MaxLayers);
  list.told.clear();
  EXPECT_FALSE(table.Append("y"));
  EXPECT_EQ(table.Count(), Cad::MaxLayers);
  EXPECT_TRUE(list.told.empty());
}

TEST(LayerTable, NamesAreFoundWithoutTheirTrailingBlanks) {
  Cad::LayerTable table;
  // Blanks are ignored on both sides of the comparison: the stored name may carry them, as at 0,
  // or the name looked for, as at 1. A name of blanks alone therefore matches the empty string at
  // 2.
  table.Reset({"外形線      ", "B", "   "});
  EXPECT_EQ(table.IndexOf("外形線"), 0);
  EXPECT_EQ(table.IndexOf("B           "), 1);
  EXPECT_EQ(table.IndexOf(""), 2);
  EXPECT_EQ(table.IndexOf("C"), -1);
  EXPECT_EQ(table.Name(5), "");
}

TEST(LayerTable, NewItemsTakeTheDrawingsCurrentLayer) {
  Cad::DrawingLayers.Reset({"外形線", "寸法"}, 1);
  const Cad::ItemProperties p = Cad::CurrentProperties();
  EXPECT_EQ(p.layer.name, "寸法");
  EXPECT_EQ(p.layer.listIndex, 1);
  // DrawingLayers is shared by the whole program, so it is emptied again to keep these names out
  // of later tests.
  Cad::DrawingLayers.Reset({});
}

}  // namespace
}  // namespace Tessaly
