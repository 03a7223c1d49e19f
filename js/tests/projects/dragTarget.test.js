import { expect, test } from 'vitest';
import { calcDragClass, isDraggedOver, isParent } from '../../src/projects/dragTarget.js';

test.each([
  // row, hoverPath → isParent, isDraggedOver, class
  ['Lab', 'Lab', false, true, 'isDraggedOver'],
  ['Lab', 'Lab/Tests', true, true, 'isParentofDraggedOver'],
  ['Lab', 'Lab/Tests/Deep', true, true, 'isParentofDraggedOver'],
  ['Lab/Tests', 'Lab', false, false, ''],
  ['Lab', 'Labs/Tests', false, false, ''],
  ['La', 'Lab', false, false, ''],
  ['Lab', '', false, false, ''],
  ['Lab', undefined, false, false, ''],
  ['Lab', null, false, false, ''],
])('row %j under %j: parent %s, dragged over %s, class %j', (row, hover, parent, over, className) => {
  expect([isParent(row, hover), isDraggedOver(row, hover), calcDragClass(row, hover)]).toEqual([
    parent,
    over,
    className,
  ]);
});
