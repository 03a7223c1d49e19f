// Leaflet with the marker cluster plugin and both style sheets, bundled with the pages, and their
// texts in the page's font. The plugin extends the global `L`, so Leaflet is made global before
// the plugin loads.
import L from 'leaflet';
import 'leaflet/dist/leaflet.css';
import 'leaflet.markercluster/dist/MarkerCluster.css';
import 'leaflet.markercluster/dist/MarkerCluster.Default.css';
import './mapFonts.css';

globalThis.L = L;
await import('leaflet.markercluster');

export default L;
