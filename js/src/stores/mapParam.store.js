// The map parameters of the shared configuration; an empty list until the load sets them, which
// the top component reads as "the map alone".
import { writable } from 'svelte/store';

export const mapParam = writable([]);

export const defaultMapParams = () => ({
  displayMapOnly: false,
  controlMap: true,
  projectsQuickLaunch: false,
  defaultAppForQuickLaunch: '',
});
