/*
 * Handles a parking vehicle's arrival in its bay. The trigger brakes the vehicle, swaps the
 * driving view for the parked one and leaves the ending to the controller, whose "complete" is
 * invoked after a delay.
 */
#include "modes/parking/playerparking.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/rigidbody.h"
#include "kit/vehicle_controller.h"
#include "modes/parking/game_manager_parking.h"
#include "modes/parking/parking_levels.h"

void Playerparking::describe(engine::Layout<Playerparking>& l) {
    l.field(COACHLINE_FIELD(Playerparking, manager));
    l.field(COACHLINE_FIELD(Playerparking, cont));
}

// The bay: brake, hand the view to the parked camera, stop the engine and
// complete the level once the chime has played out.
void Playerparking::triggerEnter(engine::GameObject& zone) {
    if (!zone.compareTag("complete")) return;
    // Checked before anything changes, so a vehicle without a manager keeps driving and the zone
    // stays.
    if (!manager) {
        engine::Log::error("Playerparking on \"" + object().name() +
                           "\" has no manager; the parking bay is not counted");
        return;
    }
    GameManagerParking& m = *manager;
    if (auto body = object().get<engine::Rigidbody>()) body->drag = parking::kBrakeDrag;
    m.ui.hide();
    // With the zone gone, driving in again cannot queue "complete" a second time.
    zone.destroy();
    m.setDrivingCamera(false);
    engine::Ref<engine::GameObject> parkedView = object().child(parking::kParkedView);
    parkedView.show();
    if (parkedView) parkedView->child(1).show();
    m.playSound(parking::kParkedChime);
    kit::PlayerVehicle::killOrStartEngine();
    m.invoke("complete", parking::kParkedToComplete);
}
