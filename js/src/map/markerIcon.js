// The icon options of the projects' markers: the custom icon when one is set and loaded, else the
// launcher's own.

export const DEFAULT_ICON = { iconUrl: './icons/logo/kiosk.ico', iconSize: [32, 32], iconAnchor: [16, 16] };

// The custom icon of `data` ({fittedWidth, fittedHeight, iconURL}); throws when it cannot be one.
export function customIconOptions(data) {
  const { fittedWidth: width, fittedHeight: height, iconURL } = data ?? {};
  if (!iconURL || typeof iconURL !== 'string') throw new Error('the custom icon has no address');
  if (!(width > 0 && height > 0)) throw new Error(`the custom icon has no size (${width} x ${height})`);
  return { iconUrl: iconURL, iconSize: [width, height], iconAnchor: [width / 2, height / 2] };
}

// Whether the options ask for the custom icon and its picture has been loaded.
export const wantsCustomIcon = (options, data) => Boolean(options?.projectsIcon && data?.iconURL);

export function markerTitle(record, appName) {
  return appName ? `${appName} : ${record.name}` : record.name;
}
