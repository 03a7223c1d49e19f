// Two projects and their export, stored as the launcher writes it: windows-1252, CR LF.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { position, project } from '../support/builders.js';

export const GOLDEN_EXPORT = readFileSync(join(import.meta.dirname, 'golden', 'export.csv'));

export const EXPORTED = [
  project({
    name: 'Pont de Lisle',
    diskpath: '<PROJECTS>\\Nord\\Pont',
    path: 'Nord/Ouvrages',
    attributes: { floor: '2', room: 'Salle é' },
    positions: [position('geographic', 45.5, 4.25), position('image', 10, 20)],
  }),
  project({
    name: 'Tunnel',
    diskpath: 'D:\\Sites\\Tunnel',
    attributes: { floor: '', room: 'B' },
    // The last geographic position with two coordinates is written; a three-part one never.
    positions: [
      position('geographic', 1, 2),
      position('geographic', 3, 4.125),
      { type: 'image', coordinates: [1, 2, 3] },
    ],
  }),
];
