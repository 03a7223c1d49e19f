// The projects' markers, grouped in clusters: their icon, their title, and what a click on one
// does (quick launch or its popup).
import { get } from 'svelte/store';
import { customIconData, getCoordProject, layersOptions, MAP_GEO, MAP_IMG } from '../stores/mapType.store.js';
import { getProjectStore, liveProjects } from '../stores/projects.store.js';
import { launchProject } from '../projects/launch.js';
import { consoleOut, CONSOLE_TYPE, errorText } from '../utils/console.js';
import L from './leaflet.js';
import { clusterRadius, isLatLng } from './mapSettings.js';
import { customIconOptions, DEFAULT_ICON, markerTitle, wantsCustomIcon } from './markerIcon.js';
import { isPicking } from './placement.js';
import { openMarkerPopup } from './popups.js';
import {
  getQuickStartExec,
  quickLaunchDue,
  quickStartAppName,
  quickStartContext,
  quickStartUsable,
} from './quickStart.js';

// The icon made from `data`, or the launcher's own when it cannot be made.
function iconOrDefault(data) {
  try {
    return L.icon(customIconOptions(data));
  } catch (err) {
    consoleOut(errorText(err), CONSOLE_TYPE.ERR);
    return L.icon(DEFAULT_ICON);
  }
}

// The markers' icon: the custom one when it is asked for and loaded, else the launcher's own.
function createDefaultIcon() {
  const data = get(customIconData);
  return wantsCustomIcon(get(layersOptions), data) ? iconOrDefault(data) : L.icon(DEFAULT_ICON);
}

export function setClusterIcons(cluster, data) {
  if (!cluster) return;
  const icon = iconOrDefault(data);
  for (const marker of cluster.getLayers()) marker.setIcon(icon);
}

function createMarker(record, kind, icon, context) {
  const coords = getCoordProject(record, kind);
  if (!isLatLng(coords)) {
    consoleOut(`Coordinates undefined for project ${record.name} into ${kind} layer`, CONSOLE_TYPE.DBG);
    return null;
  }
  const title = markerTitle(record, quickStartAppName(record, context));
  return L.marker(coords, { icon, title, project_id: record.id });
}

function quickLaunch(record, context) {
  if (!quickLaunchDue(record.lastOpened)) return;
  const exec = getQuickStartExec(context);
  if (exec) launchProject(record, exec);
}

// A click on a marker, decided on the project's current record: quick launch when it can be used
// by a user, else its popup unless a project is being placed.
function onMarkerClick(marker, contents) {
  const store = getProjectStore(marker.options.project_id);
  const record = store && get(store);
  if (!record) return;
  const context = quickStartContext();
  if (context.params?.projectsQuickLaunch && !context.admin && quickStartUsable(record, context)) {
    quickLaunch(record, context);
    marker.closePopup();
    return;
  }
  if (!isPicking()) openMarkerPopup(marker, record, contents);
}

// The cluster group of the live projects' markers for `kind`; `allowed` tells whether the user may
// pan and zoom, `contents` makes the popups. Every marker's click and Enter key reach the group (a
// cluster's come as cluster events): one handler for all, so that drawing binds nothing to each.
export function createCluster(kind, allowed, contents) {
  const cluster = L.markerClusterGroup({
    zoomToBoundsOnClick: allowed || kind === MAP_GEO,
    maxClusterRadius: clusterRadius(get(layersOptions), kind),
  });
  const icon = createDefaultIcon();
  const context = quickStartContext();
  const markers = liveProjects()
    .filter((record) => record.positions?.length)
    .map((record) => createMarker(record, kind, icon, context))
    .filter(Boolean);
  cluster.addLayers(markers);
  cluster.on({
    click: ({ sourceTarget }) => onMarkerClick(sourceTarget, contents),
    keypress: (e) => {
      if (e.originalEvent?.key === 'Enter') onMarkerClick(e.sourceTarget, contents);
    },
  });
  if (kind === MAP_IMG && !allowed) cluster.on('clusterclick', (e) => e.layer.spiderfy());
  return cluster;
}
