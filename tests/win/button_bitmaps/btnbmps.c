/* Resource module of the button tests: it holds bitmaps only. */
int btnbmps_resource_module;
