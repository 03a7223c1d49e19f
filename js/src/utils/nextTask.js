// Lets the page run its other tasks, drawing among them, before long work goes on.
export const nextTask = () => new Promise((resolve) => setTimeout(resolve));
