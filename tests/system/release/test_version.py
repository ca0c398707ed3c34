def test_test_version(): pass
