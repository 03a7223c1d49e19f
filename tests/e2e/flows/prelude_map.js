// A marker's popup opened as a person does, for the map flows.
const MAP_POPUP = '#leafMapDiv .leaflet-popup';

// A real click on `marker` opens its popup; answers once the map has panned to show it. A person
// aims once the marker stands still: a change of the window's size moves the map after it.
async function openMarkerPopup(marker) {
  await steadyBox(marker);
  await realClick(marker);
  await waitFor(`${MAP_POPUP} .details`, `the popup of ${describe(marker)}`);
  await steadyBox(MAP_POPUP);
}

// A change of the window's size leaves an open popup where the map's new view puts it, maybe
// outside the map: a real click on the map's free corner closes it, and `marker`'s opens again.
async function reopenMarkerPopup(marker) {
  await realClick('#leafMapDiv', { at: [0.03, 0.97] });
  await waitForGone(MAP_POPUP);
  await openMarkerPopup(marker);
}
