/*
 * Tests a spawner that fills a grid with teleporter pads, gives them random colours and links each
 * to another pad. Grid sets the prefab and the size and then runs one frame, after which the pads
 * can be read by row and column. Links are checked through the position of the destination, which
 * leads back to a row and a column. Where the outcome depends on chance, a test restarts the
 * engine with a chosen seed, so each run sees the same grids.
 */
#include <cmath>
#include <set>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#include "LevelsFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/LayoutCheck.h"
#include "game/elements/TeleporterMarks.h"
#include "game/scripted/Level12Spawner.h"

namespace levelstest {
namespace {

using Elements::Teleporter::Teleporter;
using Scenes::Levels::Level12Spawner;

class TeleporterGridTest : public LevelsTest {
 protected:
  // The size and prefab are set before the frame that builds the pads; a change made after this
  // returns is too late for them. Columns run along x and rows along z.
  Level12Spawner& Grid(int columns = 10, int rows = 10) {
    auto& grid = Object("Grid").AddComponent<Level12Spawner>();
    grid.TeleporterPrefab = Template("prefabs/GridPad.prefab");
    grid.GridSizeX = columns;
    grid.GridSizeY = rows;
    Frame();
    return grid;
  }
  // Reads the colour from the material of the pad's second child, so it depends on the order of
  // children in the prefab.
  static engine::Color FaceColor(Teleporter& pad) {
    auto& face = *pad.transform().GetChild(1)->gameObject().GetComponent<engine::Renderer>();
    return face.material()->GetColor(Level12Spawner::Color());
  }

  // Each pad's link as a grid index, and its colour, in row-major order.
  struct Layout {
    std::vector<int> links;
    std::vector<engine::Color> colours;
  };
  // Restarting the engine sets the random source back to the seed, so nothing from an earlier
  // layout carries over. The returned layout holds plain values and stays usable after the next
  // restart, when the pads are gone.
  Layout LayoutWithSeed(std::uint64_t seed) {
    StartWithSeed(seed);
    Level12Spawner& grid = Grid();
    Layout layout;
    for (auto& row : grid.Teleporters)
      for (auto& pad : row) {
        const engine::Vec3 to = pad->Destination->transform().position();
        // Turns a position into row x 10 + column; adding 0.5 before the cut rounds to the nearest
        // pad, as no coordinate is negative. A pad at x 7.5, z 5 gives 2 x 10 + 3 = 23. The factor
        // 10 fits the default grid only.
        layout.links.push_back(static_cast<int>(to.z / 2.5f + 0.5f) * 10 + static_cast<int>(to.x / 2.5f + 0.5f));
        layout.colours.push_back(FaceColor(*pad));
      }
    return layout;
  }
};

// Besides its random colour every pad shows the shape of that colour's hue, on both sides of its
// face, in an ink that reads on it.
TEST_F(TeleporterGridTest, EveryPadShowsTheShapeOfItsColoursHue) {
  Level12Spawner& grid = Grid();
  std::set<std::string> shapes;
  for (auto& row : grid.Teleporters)
    for (auto& pad : row) {
      const engine::Color face = FaceColor(*pad);
      for (const char* side : {"Mark Front", "Mark Back"}) {
        const engine::Transform* mark = pad->transform().Find(side);
        ASSERT_NE(mark, nullptr) << side;
        const auto& text = *mark->gameObject().GetComponent<engine::WorldText>();
        // The expected shape is worked out from the colour really on the face, so a mark chosen
        // from any other colour would fail.
        EXPECT_EQ(text.text, Elements::Teleporter::ShapeForHue(face));
        const float contrast =
            engine::ui::ContrastRatio(engine::ui::RelativeLuminance(face.r, face.g, face.b),
                                      engine::ui::RelativeLuminance(text.color.r, text.color.g, text.color.b));
        EXPECT_GE(contrast, 3.0f);
      }
      shapes.insert(pad->transform().Find("Mark Front")->gameObject().GetComponent<engine::WorldText>()->text);
    }
  // Guards against a mark that ignores the hue: one shape throughout would leave the set with a
  // single entry.
  EXPECT_GE(shapes.size(), 5u) << "a hundred random colours take most of the six hues";
}

TEST_F(TeleporterGridTest, TenByTenPadsCoverASquareOf22Point5AtTheOriginNoneLinkedToItself) {
  Level12Spawner& grid = Grid();
  ASSERT_EQ(grid.Teleporters.size(), 10u);
  int pads = 0;
  for (std::size_t r = 0; r < grid.Teleporters.size(); ++r) {
    ASSERT_EQ(grid.Teleporters[r].size(), 10u);
    for (std::size_t c = 0; c < 10; ++c) {
      Teleporter& pad = *grid.Teleporters[r][c];
      ++pads;
      const engine::Vec3 p = pad.transform().position();
      // Pads stand 2.5 apart from the origin, so the tenth lies at 9 x 2.5 = 22.5.
      EXPECT_FLOAT_EQ(p.x, 2.5f * static_cast<float>(c));
      EXPECT_FLOAT_EQ(p.y, 0);
      EXPECT_FLOAT_EQ(p.z, 2.5f * static_cast<float>(r));
      ASSERT_TRUE(pad.Destination);
      // Compares addresses, so a pad linked to itself is caught whatever its position.
      EXPECT_NE(pad.Destination.Get(), &pad) << "pad " << r << ", " << c;
      EXPECT_FLOAT_EQ(pad.DistanceOnSpawn, 3);
      const engine::Color colour = FaceColor(pad);
      EXPECT_FLOAT_EQ(colour.a, 1);
      for (const float channel : {colour.r, colour.g, colour.b}) {
        EXPECT_GE(channel, 0);
        EXPECT_LE(channel, 1);
      }
    }
  }
  EXPECT_EQ(pads, 100);
  EXPECT_FLOAT_EQ(grid.Teleporters[9][9]->transform().position().x, 22.5f);
  EXPECT_FLOAT_EQ(grid.Teleporters[9][9]->transform().position().z, 22.5f);
  engine::GameObject* holder = engine::FindGameObject("Teleporters");
  ASSERT_NE(holder, nullptr);
  // All pads hang under one parent object; the count also shows that nothing else was put there.
  EXPECT_EQ(holder->transform().childCount(), 100);
}

TEST_F(TeleporterGridTest, TheSameSeedGivesTheSameLinksAndColoursAnotherSeedOthers) {
  const Layout first = LayoutWithSeed(7);
  // The same seed a second time, after a full run has drawn from the random source, shows that a
  // restart really begins anew.
  const Layout again = LayoutWithSeed(7);
  const Layout other = LayoutWithSeed(8);
  EXPECT_EQ(first.links, again.links);
  EXPECT_EQ(first.colours, again.colours);
  EXPECT_NE(first.links, other.links);
  EXPECT_NE(first.colours, other.colours);
}

// Links reach every pad of a grid that is not square, each about as often as the others.
TEST_F(TeleporterGridTest, LinksSpreadOverEveryRowAndColumn) {
  // Unequal sides bring out a mix-up of rows and columns, which a square grid would hide. Each of
  // the 21 pads can be reached from the 20 others.
  constexpr int kColumns = 7, kRows = 3, kSeeds = 20;
  std::vector<int> arrivals(kColumns * kRows, 0);
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    StartWithSeed(seed);
    Level12Spawner& grid = Grid(kColumns, kRows);
    for (auto& row : grid.Teleporters)
      for (auto& pad : row) {
        ASSERT_TRUE(pad->Destination);
        const engine::Vec3 to = pad->Destination->transform().position();
        // Rounds to the nearest pad, so a tiny error in a position cannot slip into the
        // neighbouring index.
        const int column = static_cast<int>(std::lround(to.x / 2.5f)), r = static_cast<int>(std::lround(to.z / 2.5f));
        // Must come before the count below: a link that leads off the grid would index outside the
        // list.
        ASSERT_TRUE(column >= 0 && column < kColumns && r >= 0 && r < kRows) << column << ", " << r;
        ++arrivals[static_cast<std::size_t>(r * kColumns + column)];
      }
  }
  // 420 links over 21 pads: about 20 each.
  for (int i = 0; i < kColumns * kRows; ++i) {
    // The bounds of 5 and 45 lie far from the expected 20, leaving room for chance while a pad
    // that is never or far too often chosen still fails.
    EXPECT_GE(arrivals[static_cast<std::size_t>(i)], 5) << "row " << i / kColumns << ", column " << i % kColumns;
    EXPECT_LE(arrivals[static_cast<std::size_t>(i)], 45) << "row " << i / kColumns << ", column " << i % kColumns;
  }
}

TEST_F(TeleporterGridTest, GridsOfFewerThanTwoPadsStayUnlinked) {
  struct Case {
    int columns, rows;
    bool linked;
  };
  // A single pad has no partner, and 0 x 3 makes no pads, so there the loops check nothing beyond
  // the grid being built without failing. With two pads the only possible link is to the other
  // one, whether they lie along x or along z.
  for (const Case test : {Case{1, 1, false}, Case{0, 3, false}, Case{2, 1, true}, Case{1, 2, true}}) {
    StartWithSeed(3);
    Level12Spawner& grid = Grid(test.columns, test.rows);
    for (auto& row : grid.Teleporters)
      for (auto& pad : row) {
        EXPECT_EQ(static_cast<bool>(pad->Destination), test.linked) << test.columns << " x " << test.rows;
        EXPECT_NE(pad->Destination.Get(), pad.Get());
      }
  }
}

}  // namespace
}  // namespace levelstest
