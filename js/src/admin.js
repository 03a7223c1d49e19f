// Who may edit: the user names of the shared configuration and the native check of the current user.
import { writable } from 'svelte/store';

export const admins = writable([]);

export const isAdmin = writable(false);
