// The positions of the projects a load read, kept compact: JSON.parse gives every position a text
// of its own for its map kind and lists with room to grow, twenty thousand positions for ten
// thousand projects placed on both maps.
import { MAP_GEO, MAP_IMG } from './mapType.store.js';

const kindName = (type) => (type === MAP_GEO ? MAP_GEO : type === MAP_IMG ? MAP_IMG : type);

// Changes the projects in place, which only the load holds, as their saved types let them be: the
// same values, members in the same order, the map kinds' names shared and the lists at their length.
export function compactPositions(projects) {
  for (const project of projects) {
    if (!Array.isArray(project.positions)) continue;
    project.positions = project.positions.slice();
    for (const position of project.positions) {
      if (typeof position.type === 'string') position.type = kindName(position.type);
      if (Array.isArray(position.coordinates)) position.coordinates = position.coordinates.slice();
    }
  }
}
