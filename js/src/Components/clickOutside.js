// A page element hears "click_outside" for every click elsewhere on the document whose default
// action nobody prevented. The capture phase sees the click before any handler can stop it.
export function clickOutside(node) {
  function onClick(event) {
    if (!node.contains(event.target) && !event.defaultPrevented) {
      node.dispatchEvent(new CustomEvent('click_outside', { detail: node }));
    }
  }
  document.addEventListener('click', onClick, true);
  return {
    destroy() {
      document.removeEventListener('click', onClick, true);
    },
  };
}
