// A map taken off its container leaves nothing of it there: the container is reused by the next map.
import { expect, test, vi } from 'vitest';
import { createBasicMap, removeMap } from '../../src/map/baseMaps.js';

vi.mock('../../src/utils/console.js', async (original) => ({ ...(await original()), consoleOut: vi.fn() }));

// The container's listeners that are still on, by event type.
function watchListeners(element) {
  const live = new Map();
  const add = element.addEventListener.bind(element);
  const remove = element.removeEventListener.bind(element);
  element.addEventListener = (type, listener, options) => {
    live.set(listener, type);
    add(type, listener, options);
  };
  element.removeEventListener = (type, listener, options) => {
    live.delete(listener);
    remove(type, listener, options);
  };
  return () => [...live.values()];
}

test('maps built one after the other on one container leave none of their listeners behind', () => {
  const container = document.createElement('div');
  document.body.append(container);
  const listening = watchListeners(container);
  for (let i = 0; i < 3; i++) removeMap(createBasicMap(container, { center: [0, 0], zoom: 2 }));
  expect(listening()).toEqual([]);
  container.remove();
});
