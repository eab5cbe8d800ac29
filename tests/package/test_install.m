## The Octave package: tools/make-package builds a tarball that pkg install compiles into a
## scratch prefix, with CMake when the machine has it and with mkoctfile alone otherwise; pkg load
## then puts the plug-ins, their shared count-tree library and their help on the path.

%!function install_and_call (cmake)
%!  source = getenv ("DAGK_SOURCE_DIR");
%!  mexDir = getenv ("DAGK_MEX_DIR");
%!  scratch = tempname ();
%!  mkdir (scratch);
%!  ## The compilers that pkg install runs need no sanitizer runtime, even when one is preloaded
%!  ## into this host. CMAKE chooses the package's build route.
%!  saved = {getenv("LD_PRELOAD"), getenv("CMAKE")};
%!  unsetenv ("LD_PRELOAD");
%!  setenv ("CMAKE", cmake);
%!  instDir = fullfile (source, "inst");
%!  onPath = any (strcmp (instDir, strsplit (path (), pathsep ())));
%!  unwind_protect
%!    [status, out] = system (sprintf ("'%s/tools/make-package' '%s' 2>&1", source, scratch));
%!    assert (status == 0, "%s", out);
%!    tarball = strtrim (out);
%!    assert (isfile (tarball), out);
%!    ## Only the package's own modules may answer.
%!    rmpath (mexDir);
%!    if (onPath)
%!      rmpath (instDir);
%!    endif
%!    prefix = fullfile (scratch, "packages");
%!    pkg ("prefix", prefix, prefix);
%!    pkg ("local_list", fullfile (scratch, "octave_packages"));
%!    evalc ("pkg ('install', '-local', tarball)");
%!    pkg ("load", "dagkernels");
%!    for name = plugin_names ()
%!      where = which (name{1});
%!      assert (strncmp (where, prefix, numel (prefix)), sprintf ("%s comes from %s", name{1}, where));
%!    endfor
%!    h = growCountTree ([1 1; 1 2; 2 2], [2 2]);
%!    assert (queryCountTree (h, [1 2], [2 2]), [1 1; 0 1]);
%!    assert (pairLogSum (0, 0), log (2));
%!    assert (forwardOrderSums ([0 2; NaN 3; 1 NaN; NaN NaN]), [0; 0; 2; 3 + log(2)]);
%!    assert (double (graphToText ([0 1; 0 0])), 65);
%!    assert (logGammaFn ([1 2]), [0 0]);
%!    out = evalc ("help queryCountTree");
%!    assert (! isempty (strfind (out, prefix)));
%!    assert (! isempty (strfind (out, "queryCountTree (")));
%!    ## The package's functions, one of each part (PKG_ADD puts the parts on the path), beside
%!    ## the plug-ins they call; their internals answer from the dagk namespace.
%!    for name = {"learn_dag", "edge_posteriors", "fit_cpts", "read_bif"}
%!      where = which (name{1});
%!      assert (strncmp (where, prefix, numel (prefix)), sprintf ("%s comes from %s", name{1}, where));
%!      out = evalc (sprintf ("help %s", name{1}));
%!      assert (! isempty (strfind (out, [name{1} " ("])), out);
%!    endfor
%!    assert (! isempty (strfind (evalc ("help familyScores"), "familyScores (")));
%!    data = [1 1; 2 2; 1 1; 2 2; 1 2];
%!    [dag, info] = learn_dag (data, "verbose", false);
%!    assert (info.score, score_dag (dag, data), 1e-12);
%!    ## A function's own test blocks run where the package installed it.
%!    [pass, total] = test ("score_dag", "quiet");
%!    assert (total > 0 && pass == total);
%!    pkg ("unload", "dagkernels");
%!    evalc ("pkg ('uninstall', '-local', 'dagkernels')");
%!    assert (isempty (glob (fullfile (prefix, "dagkernels-*"))));
%!  unwind_protect_cleanup
%!    for v = {"LD_PRELOAD", "CMAKE"; saved{:}}
%!      if (isempty (v{2}))
%!        unsetenv (v{1});
%!      else
%!        setenv (v{1}, v{2});
%!      endif
%!    endfor
%!    addpath (mexDir);
%!    if (onPath)
%!      addpath (instDir);
%!    endif
%!    confirm_recursive_rmdir (false, "local");
%!    rmdir (scratch, "s");
%!  end_unwind_protect
%!endfunction

%!test install_and_call ("cmake");

## Without CMake on the path the package builds with mkoctfile alone.
%!test install_and_call ("no-cmake-here");
