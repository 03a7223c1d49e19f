// The map parameters the map panel keeps consistent while it is shown.
import { get } from 'svelte/store';
import { mapParam } from '../../stores/mapParam.store.js';

const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

export function setMapParam(field, value) {
  mapParam.update((params) => ({ ...params, [field]: value }));
}

// Pan and zoom start allowed unless a choice was saved; then, while the panel lives, quick opening
// switched off forgets its application. Only a change is written back, so the store settles.
export function keepMapParamsConsistent() {
  const params = get(mapParam);
  if (isRecord(params) && params.controlMap == null) setMapParam('controlMap', true);
  return mapParam.subscribe((params) => {
    if (isRecord(params) && !params.projectsQuickLaunch && params.defaultAppForQuickLaunch !== '') {
      setMapParam('defaultAppForQuickLaunch', '');
    }
  });
}
