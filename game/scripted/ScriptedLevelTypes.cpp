/*
 * Ties the names used in authored data to C++ members, with one chain of calls per type on the
 * registry it is given. Field pairs a name with a pointer to a data member and may take a check on
 * its value; Method pairs a name with a member function. The names are plain strings, so the
 * compiler does not notice when one no longer matches its users.
 */
#include "game/scripted/ScriptedLevelTypes.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ingame/MinimapSystem.h"
#include "game/scripted/Level10EndText.h"
#include "game/scripted/Level10EndTrigger.h"
#include "game/scripted/Level10EndingController.h"
#include "game/scripted/Level10Teleport.h"
#include "game/scripted/Level11GemCollector.h"
#include "game/scripted/Level11Spawner.h"
#include "game/scripted/Level12Spawner.h"

namespace Game {

void RegisterScriptedLevelTypes(engine::Registry& r) {
  using Minimap::MinimapSystem;
  // PreviewRenderSize must be at least 1 and at most kMaxPictureSide; the other minimap fields
  // carry no check here.
  r.Register<MinimapSystem>("MinimapSystem")
      .Field("RenderCamera", &MinimapSystem::RenderCamera)
      .Field("Image", &MinimapSystem::Image)
      .Field("PlayerImage", &MinimapSystem::PlayerImage)
      .Field("PreviewRenderSize", &MinimapSystem::PreviewRenderSize, engine::check::Between{1, engine::check::kMaxPictureSide})
      .Field("CullingMask", &MinimapSystem::CullingMask)
      .Field("Offset", &MinimapSystem::Offset)
      .Field("Scale", &MinimapSystem::Scale)
      .Field("FrameCount", &MinimapSystem::FrameCount)
      .Method("GetPC", &MinimapSystem::GetPC);

  using namespace Scenes::Levels;
  // OnTeleported is registered by name beside the three fields, so it can be reached without a C++
  // call.
  r.Register<Level10EndingController>("Level10EndingController")
      .Field("World", &Level10EndingController::World)
      .Field("Ending", &Level10EndingController::Ending)
      .Field("EndText", &Level10EndingController::EndText)
      .Method("OnTeleported", &Level10EndingController::OnTeleported);
  r.Register<Level10Teleport>("Level10Teleport")
      .Field("Destination", &Level10Teleport::Destination)
      .Field("EndingController", &Level10Teleport::EndingController);
  r.Register<Level10EndText>("Level10EndText")
      .Field("TextTimePlayed", &Level10EndText::TextTimePlayed)
      .Field("TextPointsCollected", &Level10EndText::TextPointsCollected)
      .Field("TextContinueLevelName", &Level10EndText::TextContinueLevelName)
      .Method("SetTotalTime", &Level10EndText::SetTotalTime);
  // Has methods to call but no authored fields.
  r.Register<Level10EndTrigger>("Level10EndTrigger")
      .Method("OnExit", &Level10EndTrigger::OnExit)
      .Method("OnRestart", &Level10EndTrigger::OnRestart)
      .Method("OnContinue", &Level10EndTrigger::OnContinue);

  // Start picks a random entry of Prefab for each gem, so the list is required. ObjectCount may be
  // 0, which drops nothing and goes straight to the goal. The method name must stay equal to the
  // string that Level11Spawner passes to Invoke.
  r.Register<Level11Spawner>("Level11Spawner")
      .Field("Prefab", &Level11Spawner::Prefab, engine::check::Required())
      .Field("ObjectCount", &Level11Spawner::ObjectCount, engine::check::Between{0, Level11Spawner::kMaxObjectCount})
      .Field("FrameCountMod", &Level11Spawner::FrameCountMod)
      .Field("SpawnPos", &Level11Spawner::SpawnPos)
      .Field("GemCollectorTrigger", &Level11Spawner::GemCollectorTrigger)
      .Field("FinishObject", &Level11Spawner::FinishObject)
      .Method("AddScriptToPlayer", &Level11Spawner::AddScriptToPlayer);
  // Needs no fields or methods here: its work is done in its OnCollisionEnter override.
  r.Register<Level11GemCollector>("Level11GemCollector");

  // Each side may be 0 to 64, so a grid holds at most 64 * 64 = 4096 pads.
  r.Register<Level12Spawner>("Level12Spawner")
      .Field("TeleporterPrefab", &Level12Spawner::TeleporterPrefab, engine::check::Required())
      .Field("GridSizeX", &Level12Spawner::GridSizeX, engine::check::Between{0, Level12Spawner::kMaxGridSide})
      .Field("GridSizeY", &Level12Spawner::GridSizeY, engine::check::Between{0, Level12Spawner::kMaxGridSide})
      .Field("SpaceBetween", &Level12Spawner::SpaceBetween);
}

}  // namespace Game
